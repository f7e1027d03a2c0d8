/*
 * Answers a page's questions about its screen and writes its console messages to the log. Both
 * objects find their members in static tables: a Screen value comes back through getValueProperty
 * with its token, and a console function passes its own token to Console::callMethod. Screen keeps
 * no geometry, so a moved window or changed screen shows in the next read. Console keeps no state
 * either; the log category's enabled levels decide whether most messages are formed at all.
 */
#include "bindings/screen_console.h"

#include "bindings/window.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/vessa/part.h"
#include "settings/orvel_logging.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "console.table.h"
#include "screen.table.h"

namespace Sarv {

const ClassInfo Screen::info = {"Screen", nullptr, &ScreenTable, nullptr};
const ClassInfo Console::info = {"Console", nullptr, &ConsoleTable, nullptr};

// ---- Screen ----

Screen::Screen(ExecState* exec)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
{
}

bool Screen::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<Screen, JSObject>(exec, &ScreenTable, this, name, slot);
}

JSValue Screen::getValueProperty(ExecState* exec, int token) const
{
    // The screen of the component whose script asks, which need not be the window that made this object.
    Window* window = Window::retrieveActive(exec);
    Vessa::ReadOnlyPart* part = window ? window->anyPart() : nullptr;
    QWidget* widget = part ? part->widget() : nullptr;
    // Without a window, part or widget there is no screen to name, so every property reads as
    // undefined rather than as zero.
    if (!widget)
        return jsUndefined();
    QScreen* screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return jsUndefined();
    // On a 1920 by 1080 screen at the origin with a 40 pixel panel along the top, height is 1080,
    // while availTop is 40 and availHeight 1040.
    const QRect geometry = screen->geometry();
    // Windows may use only what panels and docks leave of the screen.
    const QRect available = screen->availableGeometry();
    switch (token) {
    case Height:
        // QRect's bottom and right are the last pixels inside, hence the added one: rows 0 to 1079
        // make 1079 - 0 + 1 = 1080.
        return jsNumber(geometry.bottom() - geometry.top() + 1);
    case Width:
        return jsNumber(geometry.right() - geometry.left() + 1);
    case ColorDepth:
    case PixelDepth:
        return jsNumber(widget->depth());
    case AvailLeft:
        return jsNumber(available.left());
    case AvailTop:
        return jsNumber(available.top());
    case AvailHeight:
        return jsNumber(available.height());
    case AvailWidth:
        return jsNumber(available.width());
    default:
        return jsUndefined();
    }
}

// ---- Console ----

Console::Console(ExecState* exec)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
{
}

bool Console::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<ConsoleFunc, JSObject>(exec, &ConsoleTable, this, name, slot);
}

namespace {

// The console's first argument as a condition: any number, string or object holds, as does true.
bool assertionHolds(const JSValue& value)
{
    return value.isNumber() || value.isString() || value.isObject() || (value.isBoolean() && value.getBoolean());
}

} // namespace

QString formatConsoleMessage(ExecState* exec, const List& args)
{
    QString message;
    int next = 0;
    if (!args.isEmpty() && args.at(0).isString()) {
        const QString format = args.at(0).getString().qstring();
        next = 1;
        for (int i = 0; i < format.size(); ++i) {
            const QChar c = format.at(i);
            const QChar directive = i + 1 < format.size() ? format.at(i + 1) : QChar();
            // Once the arguments have run out, the rest of the format is copied unchanged,
            // directives included.
            if (c != QLatin1Char('%') || next >= args.size()) {
                message += c;
                continue;
            }
            const JSValue argument = args.at(next);
            const bool number
                = directive == QLatin1Char('d') || directive == QLatin1Char('i') || directive == QLatin1Char('f');
            // The argument is inserted in its full string form, so "%d" with 3.7 gives 3.7. There
            // is no escape for the percent sign: "%%d" with 5 gives "%5". Only numbers and strings
            // are converted here, which runs no page script, so no exception check is needed.
            if ((number && argument.isNumber()) || (directive == QLatin1Char('s') && argument.isString())) {
                message += argument.toString(exec).qstring();
                ++next;
                // Skips the directive letter; the loop's own step has covered only the percent
                // sign.
                ++i;
                continue;
            }
            message += c;
        }
    }
    // Starts at the first argument no directive took, or at 0 when there was no format. ("%d of
    // %s", 3, "x", 7) leaves the loop above with "3 of x" and next at 3, so the result is "3 of x
    // 7".
    for (; next < args.size(); ++next) {
        if (!message.isEmpty())
            message += QLatin1Char(' ');
        message += args.at(next).toString(exec).qstring();
        // An object's toString can run page script and throw. The remaining arguments are then
        // left unconverted, the text so far is returned, and the exception stays pending for the
        // caller.
        if (exec->hadException())
            break;
    }
    return message;
}

JSValue Console::callMethod(ExecState* exec, int token, const List& args)
{
    static const QString prefix = QStringLiteral("console: ");
    const QLoggingCategory& category = orvelLoggingCategory();
    switch (token) {
    case Assert: {
        // A call without arguments is tested as undefined, which does not hold, so it logs; null
        // fails in the same way.
        if (assertionHolds(args.isEmpty() ? jsUndefined() : args.at(0)))
            break;
        const JSValue text = args.size() > 1 ? args.at(1) : jsUndefined();
        // The message is taken only from a string and is not treated as a format, so directives in
        // it stay as written and no argument is converted.
        const QString message = text.isString() ? text.getString().qstring() : QStringLiteral("Assert failed!");
        qCCritical(category).noquote() << prefix + message;
        break;
    }
    case Log:
    case Debug:
        // Only formed when someone listens: a page that logs in a loop costs nothing otherwise.
        if (category.isDebugEnabled())
            qCDebug(category).noquote() << prefix + formatConsoleMessage(exec, args);
        break;
    case Info:
        // The level also decides whether the arguments are converted: with it off, an object's
        // toString does not run. The same goes for the other levels tested here.
        if (category.isInfoEnabled())
            qCInfo(category).noquote() << prefix + formatConsoleMessage(exec, args);
        break;
    case Warn:
        if (category.isWarningEnabled())
            qCWarning(category).noquote() << prefix + formatConsoleMessage(exec, args);
        break;
    case Error:
        if (category.isCriticalEnabled())
            qCCritical(category).noquote() << prefix + formatConsoleMessage(exec, args);
        break;
    case Clear:
    default:
        break;
    }
    return jsUndefined();
}

ConsoleFunc::ConsoleFunc(ExecState* exec, const Identifier& name, int token, int params)
    : DOMFunction(exec, name, token, params)
{
}

JSValue ConsoleFunc::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    return Console::callMethod(exec, token(), args);
}

} // namespace Sarv
