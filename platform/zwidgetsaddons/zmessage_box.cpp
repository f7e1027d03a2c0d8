/*
 * Turns each public message call into a Request, obtains an Answer from the test hook or a modal
 * QMessageBox, and reduces it to a ButtonCode. Two-action questions go through twoActions,
 * continue questions through continueCancel, and errors and information through notice. These
 * three keep one order: look up the remembered answer, ask only if none settles the matter, then
 * save if the check box was ticked. The hook and the configuration override live in function-local
 * statics, so setting either affects all later calls.
 */
#include "platform/zwidgetsaddons/zmessage_box.h"

#include "platform/zconfig/zshared_config.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_logging.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ZMessageBox {

namespace {

// Returns a reference so that setTestHook can replace the stored function. Being a local static,
// it is built on first use, whatever order other static objects are initialised in.
TestHook& testHook()
{
    static TestHook hook;
    return hook;
}

// A reference to the pointer, so the setter can assign through it. The configuration is not owned
// here; null selects the shared one.
ZConfig*& customConfig()
{
    static ZConfig* config = nullptr;
    return config;
}

const char groupName[] = "Notification Messages";

// The group of remembered answers, with the shared configuration it lives in kept alive.
ZConfigGroup answersGroup()
{
    // Read on every call, so a changed override applies from the next lookup or save.
    if (ZConfig* config = customConfig())
        return config->group(QLatin1String(groupName));
    // The host's own configuration: the component reads some of these answers back from there.
    return ZConfigGroup(ZSharedConfig::openConfig(), QLatin1String(groupName));
}

QString defaultTitle(DialogType type)
{
    switch (type) {
    case QuestionTwoActions:
        return zi18n("Question");
    case WarningTwoActions:
    case WarningContinueCancel:
        return zi18n("Warning");
    case Information:
        return zi18n("Information");
    case Error:
    case DetailedError:
        return zi18n("Error");
    }
    // Reached only by a value outside the enumeration. With no default label, compilers can warn
    // when a new type is not handled above.
    return QString();
}

QMessageBox::Icon iconFor(DialogType type)
{
    switch (type) {
    case QuestionTwoActions:
        return QMessageBox::Question;
    case WarningTwoActions:
    case WarningContinueCancel:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    case Error:
    case DetailedError:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The refusing answer for a type. It serves both when no dialog can be shown and when the user
// leaves a two-button dialog by anything but the primary button.
ButtonCode noAnswer(DialogType type)
{
    return type == QuestionTwoActions || type == WarningTwoActions ? SecondaryAction : Cancel;
}

// The box owns the returned button, so the pointer is good only while the box lives; showDialog
// compares it with the clicked button.
QPushButton* addButton(QMessageBox& box, const ZGuiItem& item, QMessageBox::ButtonRole role)
{
    QPushButton* button = box.addButton(item.text(), role);
    ZGuiItem::assign(button, item);
    return button;
}

Answer showDialog(const Request& request)
{
    // The cast fails for a missing or non-widget application, where creating a QMessageBox would
    // abort the program. The answer carries dontAskAgain as false, so a question nobody saw is
    // never stored.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qCWarning(orvelLoggingCategory) << "no widget application, message box not shown:" << request.text;
        return Answer {noAnswer(request.type), false};
    }
    QMessageBox box(iconFor(request.type), request.title.isEmpty() ? defaultTitle(request.type) : request.title,
        request.text, QMessageBox::NoButton, request.parent);
    if (request.options & AllowLink) {
        box.setTextInteractionFlags(Qt::TextBrowserInteraction);
        // QMessageBox has no accessor for its text label, so it is found by Qt's internal object
        // name. If that finds nothing, the link setting is skipped and the box still works.
        if (auto label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setOpenExternalLinks(!(request.options & NoExec));
    }
    if (!request.items.isEmpty())
        box.setInformativeText(request.items.join(QLatin1Char('\n')));
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);

    const bool twoButtons = request.type != Information && request.type != Error && request.type != DetailedError;
    QPushButton* primary = addButton(box, request.primary, twoButtons ? QMessageBox::YesRole : QMessageBox::AcceptRole);
    QPushButton* secondary = nullptr;
    if (twoButtons) {
        secondary = addButton(box, request.secondary,
            request.type == WarningContinueCancel ? QMessageBox::RejectRole : QMessageBox::NoRole);
        // Escape and closing the window count as the second button, so dismissing a question never
        // gives the primary answer.
        box.setEscapeButton(secondary);
    } else {
        box.setEscapeButton(primary);
    }
    // Dangerous matters only with two buttons. For example, Notify | Dangerous is 5, and 5 & 4 is
    // non-zero, so Enter picks the second button; plain Notify is 1 and leaves the primary one.
    box.setDefaultButton(secondary && (request.options & Dangerous) ? secondary : primary);

    QCheckBox* remember = nullptr;
    if (!request.dontAskAgainName.isEmpty()) {
        // Created without a parent because setCheckBox hands it to the box, which deletes it.
        remember = new QCheckBox(twoButtons ? zi18n("Do not ask again") : zi18n("Do not show this message again"));
        box.setCheckBox(remember);
    }
    // The return value of exec() is not meaningful for custom buttons, so the choice is read from
    // clickedButton() below.
    box.exec();

    Answer answer;
    // Must be read while the box still exists. Without a name there is no check box and this stays
    // false.
    answer.dontAskAgain = remember && remember->isChecked();
    if (!twoButtons)
        answer.button = Ok;
    else if (box.clickedButton() == primary)
        answer.button = request.type == WarningContinueCancel ? Continue : PrimaryAction;
    else
        answer.button = noAnswer(request.type);
    return answer;
}

// The single point where a hook replaces the window. Callers check remembered answers before and
// save after, so a hook is not consulted for a remembered answer, and its ticked answers are
// stored like real ones.
Answer ask(const Request& request)
{
    if (testHook())
        return testHook()(request);
    return showDialog(request);
}

ButtonCode twoActions(DialogType type, QWidget* parent, const QString& text, const QString& title,
    const ZGuiItem& primaryAction, const ZGuiItem& secondaryAction, const QString& dontAskAgainName, Options options)
{
    // Set only when the lookup returns false, and read only then.
    ButtonCode remembered;
    if (!shouldBeShownTwoActions(dontAskAgainName, remembered))
        return remembered;
    Request request;
    request.type = type;
    request.parent = parent;
    request.text = text;
    request.title = title;
    request.primary = primaryAction;
    request.secondary = secondaryAction;
    request.dontAskAgainName = dontAskAgainName;
    request.options = options;
    const Answer answer = ask(request);
    // A hook may return any code. Everything except PrimaryAction counts as the second action: Ok
    // or Cancel, say, becomes SecondaryAction and is stored as "no" if ticked.
    const ButtonCode button = answer.button == PrimaryAction ? PrimaryAction : SecondaryAction;
    if (answer.dontAskAgain)
        saveDontShowAgainTwoActions(dontAskAgainName, button);
    return button;
}

ButtonCode continueCancel(QWidget* parent, const QString& text, const QStringList& items, const QString& title,
    const ZGuiItem& buttonContinue, const ZGuiItem& buttonCancel, const QString& dontAskAgainName, Options options)
{
    if (!shouldBeShownContinue(dontAskAgainName))
        return Continue;
    Request request;
    request.type = WarningContinueCancel;
    request.parent = parent;
    request.text = text;
    request.items = items;
    request.title = title;
    request.primary = buttonContinue;
    request.secondary = buttonCancel;
    request.dontAskAgainName = dontAskAgainName;
    request.options = options;
    const Answer answer = ask(request);
    const ButtonCode button = answer.button == Continue ? Continue : Cancel;
    // Only going on is remembered: a remembered Cancel would lock the user out for good.
    if (answer.dontAskAgain && button == Continue)
        saveDontShowAgainContinue(dontAskAgainName);
    return button;
}

// The button in the answer is ignored, since a notice only needs its check box. Errors pass an
// empty name, so they have no check box, are always shown and save nothing.
void notice(DialogType type, QWidget* parent, const QString& text, const QString& details, const QString& title,
    const QString& dontShowAgainName, Options options)
{
    if (!shouldBeShownContinue(dontShowAgainName))
        return;
    Request request;
    request.type = type;
    request.parent = parent;
    request.text = text;
    request.details = details;
    request.title = title;
    request.primary = ZStandardGuiItem::ok();
    request.dontAskAgainName = dontShowAgainName;
    request.options = options;
    if (ask(request).dontAskAgain)
        saveDontShowAgainContinue(dontShowAgainName);
}

} // namespace

ButtonCode questionTwoActions(QWidget* parent, const QString& text, const QString& title, const ZGuiItem& primaryAction,
    const ZGuiItem& secondaryAction, const QString& dontAskAgainName, Options options)
{
    return twoActions(
        QuestionTwoActions, parent, text, title, primaryAction, secondaryAction, dontAskAgainName, options);
}

ButtonCode warningTwoActions(QWidget* parent, const QString& text, const QString& title, const ZGuiItem& primaryAction,
    const ZGuiItem& secondaryAction, const QString& dontAskAgainName, Options options)
{
    return twoActions(
        WarningTwoActions, parent, text, title, primaryAction, secondaryAction, dontAskAgainName, options);
}

ButtonCode warningContinueCancel(QWidget* parent, const QString& text, const QString& title,
    const ZGuiItem& buttonContinue, const ZGuiItem& buttonCancel, const QString& dontAskAgainName, Options options)
{
    return continueCancel(parent, text, QStringList(), title, buttonContinue, buttonCancel, dontAskAgainName, options);
}

ButtonCode warningContinueCancelList(QWidget* parent, const QString& text, const QStringList& items,
    const QString& title, const ZGuiItem& buttonContinue, const ZGuiItem& buttonCancel, const QString& dontAskAgainName,
    Options options)
{
    return continueCancel(parent, text, items, title, buttonContinue, buttonCancel, dontAskAgainName, options);
}

void error(QWidget* parent, const QString& text, const QString& title, Options options)
{
    notice(Error, parent, text, QString(), title, QString(), options);
}

void detailedError(QWidget* parent, const QString& text, const QString& details, const QString& title, Options options)
{
    notice(DetailedError, parent, text, details, title, QString(), options);
}

void information(
    QWidget* parent, const QString& text, const QString& title, const QString& dontShowAgainName, Options options)
{
    notice(Information, parent, text, QString(), title, dontShowAgainName, options);
}

// Writes result only when returning false. Case and surrounding blanks are ignored, so " Yes"
// gives PrimaryAction; a missing entry or any other text means the question is asked.
bool shouldBeShownTwoActions(const QString& dontShowAgainName, ButtonCode& result)
{
    if (dontShowAgainName.isEmpty())
        return true;
    const QString value = answersGroup().readEntry(dontShowAgainName, QString()).trimmed().toLower();
    if (value == QLatin1String("yes")) {
        result = PrimaryAction;
        return false;
    }
    if (value == QLatin1String("no")) {
        result = SecondaryAction;
        return false;
    }
    return true;
}

// Only a stored false suppresses the message; a missing entry reads as the default, true.
bool shouldBeShownContinue(const QString& dontShowAgainName)
{
    if (dontShowAgainName.isEmpty())
        return true;
    return answersGroup().readEntry(dontShowAgainName, true);
}

void saveDontShowAgainTwoActions(const QString& dontShowAgainName, ButtonCode result)
{
    if (dontShowAgainName.isEmpty())
        return;
    ZConfigGroup group = answersGroup();
    group.writeEntry(dontShowAgainName, result == PrimaryAction ? "yes" : "no");
    group.sync();
}

void saveDontShowAgainContinue(const QString& dontShowAgainName)
{
    if (dontShowAgainName.isEmpty())
        return;
    ZConfigGroup group = answersGroup();
    group.writeEntry(dontShowAgainName, false);
    group.sync();
}

void enableMessage(const QString& dontShowAgainName)
{
    if (dontShowAgainName.isEmpty())
        return;
    // Entries are not deleted; true reads as "ask" for both kinds of remembered answer.
    ZConfigGroup group = answersGroup();
    // Without this check, enabling a message that was never remembered would create an entry for
    // it.
    if (!group.hasKey(dontShowAgainName))
        return;
    group.writeEntry(dontShowAgainName, true);
    group.sync();
}

void setDontShowAgainConfig(ZConfig* config)
{
    customConfig() = config;
}

// The function is copied, but anything it captures by reference must live until the hook is
// replaced.
void setTestHook(const TestHook& hook)
{
    testHook() = hook;
}

} // namespace ZMessageBox
