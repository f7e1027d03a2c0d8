#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZMESSAGE_BOX_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZMESSAGE_BOX_H

#include "platform/zwidgetsaddons/zstandard_gui_item.h"

#include <QStringList>

#include <functional>

class QWidget;
class ZConfig;

// Modal message boxes and questions. Each call shows a real dialog and runs a nested event loop
// until the user answers.
//
// Questions and notices with a "don't ask again" name offer a check box; a remembered answer is
// returned at once without showing anything. Answers are kept in group "Notification Messages"
// of the host application's default shared configuration: "yes" or "no" for a two-action question, false
// for a continue question or a notice that is not to be shown again.
//
// Without a widget application nothing can be shown: the call logs a warning and answers
// Cancel (SecondaryAction for two-action questions).
namespace ZMessageBox {

enum ButtonCode { Ok = 1, Cancel = 2, PrimaryAction = 3, SecondaryAction = 4, Continue = 5 };

enum DialogType {
    QuestionTwoActions = 1,
    WarningTwoActions = 2,
    WarningContinueCancel = 3,
    Information = 5,
    Error = 8,
    DetailedError = 9
};

enum Option {
    Notify = 1, // a notice to the desktop that a message is shown; nothing more here
    AllowLink = 2, // links in the text open in the browser
    Dangerous = 4, // the safe answer (cancel, the second action) is the default button
    NoExec = 16 // for links: leave opening them to the caller
};
Q_DECLARE_FLAGS(Options, Option)

ButtonCode questionTwoActions(QWidget* parent, const QString& text, const QString& title, const ZGuiItem& primaryAction,
    const ZGuiItem& secondaryAction, const QString& dontAskAgainName = QString(), Options options = Notify);

ButtonCode warningTwoActions(QWidget* parent, const QString& text, const QString& title, const ZGuiItem& primaryAction,
    const ZGuiItem& secondaryAction, const QString& dontAskAgainName = QString(),
    Options options = Options(Notify | Dangerous));

ButtonCode warningContinueCancel(QWidget* parent, const QString& text, const QString& title = QString(),
    const ZGuiItem& buttonContinue = ZStandardGuiItem::cont(),
    const ZGuiItem& buttonCancel = ZStandardGuiItem::cancel(), const QString& dontAskAgainName = QString(),
    Options options = Notify);

ButtonCode warningContinueCancelList(QWidget* parent, const QString& text, const QStringList& items,
    const QString& title = QString(), const ZGuiItem& buttonContinue = ZStandardGuiItem::cont(),
    const ZGuiItem& buttonCancel = ZStandardGuiItem::cancel(), const QString& dontAskAgainName = QString(),
    Options options = Notify);

void error(QWidget* parent, const QString& text, const QString& title = QString(), Options options = Notify);

void detailedError(QWidget* parent, const QString& text, const QString& details, const QString& title = QString(),
    Options options = Notify);

void information(QWidget* parent, const QString& text, const QString& title = QString(),
    const QString& dontShowAgainName = QString(), Options options = Notify);

// Remembered answers. An empty name is never remembered.
bool shouldBeShownTwoActions(const QString& dontShowAgainName, ButtonCode& result);
bool shouldBeShownContinue(const QString& dontShowAgainName);
void saveDontShowAgainTwoActions(const QString& dontShowAgainName, ButtonCode result);
void saveDontShowAgainContinue(const QString& dontShowAgainName);
// Forgets a remembered answer, so that the question is asked again.
void enableMessage(const QString& dontShowAgainName);
// Keeps remembered answers in `config` instead of the engine's file; null restores the default.
// The configuration must outlive its use here.
void setDontShowAgainConfig(ZConfig* config);

// Everything a dialog would show; handed to the test hook.
struct Request {
    DialogType type = Error;
    QWidget* parent = nullptr;
    QString text;
    QString title;
    QString details;
    QStringList items;
    ZGuiItem primary; // the first button: the first action, Continue, or OK
    ZGuiItem secondary; // the second action or Cancel; empty for notices
    QString dontAskAgainName;
    Options options;
};

struct Answer {
    ButtonCode button = Cancel;
    bool dontAskAgain = false; // as if the check box were ticked
};

// Tests answer dialogs through this hook instead of a window; an empty function shows real
// dialogs again.
using TestHook = std::function<Answer(const Request&)>;
void setTestHook(const TestHook& hook);

} // namespace ZMessageBox

Q_DECLARE_OPERATORS_FOR_FLAGS(ZMessageBox::Options)

#endif
