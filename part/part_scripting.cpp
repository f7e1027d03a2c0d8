// The component's script entry points: the script environment of a part, running script here
// or in another frame, the cross-frame access rule, the script-error indicator and dialog, and
// the form submission that waits for scripts to end.

#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/page_origin.h"
#include "dom-api/dom_node.h"
#include "parser/tokenizer.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/zi18n/zi18n.h"
#include "platform/ziconthemes/zicon_loader.h"
#include "platform/zservice/ztool_invocation.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "view/sarv_error_dlg.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

namespace {

OrvelPart* topPartOf(OrvelPart* part)
{
    while (OrvelPart* up = part->parentPart())
        part = up;
    return part;
}

QString nodeNameOf(DOM::NodeImpl* node)
{
    return node ? node->nodeName().string() : QString();
}

} // namespace

ScriptProxy* OrvelPart::jScript()
{
    if (!d->scriptSwitchOn())
        return nullptr;
    if (!d->selfFrame) {
        if (OrvelPart* up = parentPart()) {
            // A child's record belongs to its parent; a child the parent does not list has none.
            d->selfFrame = up->frame(this);
        } else {
            auto* record = new orvel::ChildFrame(this);
            record->childPart = this;
            d->selfFrame = record;
        }
    }
    orvel::ChildFrame* record = d->selfFrame;
    if (!record)
        return nullptr;
    if (!record->scriptProxy)
        record->scriptProxy.reset(ScriptProxy::create(record));
    if (!record->scriptProxy)
        return nullptr;
    record->scriptProxy->setDebugEnabled(d->scriptDebugOn);
    return record->scriptProxy.get();
}

Sarv::ScriptInterpreter* OrvelPart::jScriptInterpreter()
{
    ScriptProxy* proxy = jScript();
    if (!proxy || proxy->isPaused())
        return nullptr;
    return proxy->interpreter();
}

QVariant OrvelPart::executeScript(const QString& script)
{
    return executeScript(DOM::Node(), script);
}

QVariant OrvelPart::executeScript(const DOM::Node& node, const QString& script)
{
    ScriptProxy* proxy = jScript();
    if (!proxy || proxy->isPaused())
        return QVariant();
    // Scripts switched on while the page loads see its render tree as a watched page has it.
    if (d->documentImpl)
        d->documentImpl->attachHeldNodes();
    Sarv::Completion completion;
    ++d->scriptNesting;
    const QVariant result = proxy->evaluate(QString(), 1, script, node, &completion);
    --d->scriptNesting;
    // The evaluation may have closed this part's page; the part itself is still here.
    if (completion.type == Sarv::Throw) {
        const QString text = proxy->exceptionText(completion.value);
        // Logged whether or not the dialog is on: the tools that show no dialog read it there.
        qCWarning(orvelLoggingCategory).noquote() << "Script error: node" << nodeNameOf(node.handle()) << ":" << text;
        if (auto* dialog = static_cast<SarvErrorDlg*>(jsErrorExtension())) {
            dialog->addError(
                zi18n("<qt><b>Error</b>: node %1: %2</qt>", nodeNameOf(node.handle()), text.toHtmlEscaped()));
        }
    }
    if (d->scriptNesting == 0 && d->documentImpl && !d->documentImpl->parsing() && d->pendingSubmit)
        submitFormAgain();
    return result;
}

QVariant OrvelPart::executeScript(const QString& fileName, int baseLine, const DOM::Node& node, const QString& script)
{
    ScriptProxy* proxy = jScript();
    if (!proxy || proxy->isPaused())
        return QVariant();
    // Scripts switched on while the page loads see its render tree as a watched page has it.
    if (d->documentImpl)
        d->documentImpl->attachHeldNodes();
    Sarv::Completion completion;
    const QVariant result = proxy->evaluate(fileName, baseLine, script, node, &completion);
    if (completion.type == Sarv::Throw) {
        const QString text = proxy->exceptionText(completion.value);
        qCWarning(orvelLoggingCategory).noquote() << "Script error:" << fileName << ":" << text;
        if (auto* dialog = static_cast<SarvErrorDlg*>(jsErrorExtension()))
            dialog->addError(zi18n("<qt><b>Error</b>: %1: %2</qt>", fileName.toHtmlEscaped(), text.toHtmlEscaped()));
    }
    if (!d->redirectUrl.isEmpty() && d->redirectDelay == -1) {
        // The script asked for a new location: the rest of this page is not parsed. Holding
        // the tokenizer keeps it from consuming input until the new page replaces it.
        if (d->documentImpl && d->documentImpl->tokenizer())
            d->documentImpl->tokenizer()->setPaused(true);
        d->redirectTimer.setSingleShot(true);
        d->redirectTimer.start(0);
    }
    return result;
}

QVariant OrvelPart::crossFrameExecuteScript(const QString& target, const QString& script)
{
    OrvelPart* destination = this;
    if (target.compare(QLatin1String("_top"), Qt::CaseInsensitive) == 0) {
        destination = topPartOf(this);
    } else if (target.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0) {
        if (OrvelPart* up = parentPart())
            destination = up;
    } else if (target.compare(QLatin1String("_self"), Qt::CaseInsensitive) == 0
        || target.compare(QLatin1String("_blank"), Qt::CaseInsensitive) == 0 || target.isEmpty()) {
        destination = this;
    } else {
        orvel::ChildFrame* record = nullptr;
        findFrameParent(this, target, &record);
        destination = record ? qobject_cast<OrvelPart*>(record->childPart.data()) : nullptr;
    }
    if (destination == this)
        return executeScript(DOM::Node(), script);
    // Script aimed at a frame that is not there, or that this page may not touch, runs nowhere:
    // running it in the calling page instead would run it against the wrong document.
    if (!destination || !PartInternals::sameOrigin(this, destination)) {
        qCWarning(orvelLoggingCategory) << "OrvelPart::crossFrameExecuteScript: no frame" << target
                                        << "that this page may script";
        return QVariant();
    }
    return destination->executeScript(DOM::Node(), script);
}

bool OrvelPart::checkFrameAccess(OrvelPart* callingPart)
{
    if (callingPart == this)
        return true;
    if (!d || !d->documentImpl || !callingPart)
        return false;
    return PartInternals::sameOrigin(callingPart, this);
}

QWidget* OrvelPart::jsErrorExtension()
{
    if (!d->settingsCopy || !d->settingsCopy->jsErrorsEnabled())
        return nullptr;
    OrvelPart* top = this;
    while (OrvelPart* up = top->parentPart()) {
        if (!up->d->settingsCopy || !up->d->settingsCopy->jsErrorsEnabled())
            return nullptr;
        top = up;
    }
    PartInternals* topState = top->d;
    if (!topState->scriptErrorIcon && topState->statusBarExt) {
        auto* icon = new ZUrlLabel(topState->statusBarExt->statusBar());
        icon->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum));
        icon->setUseCursor(false);
        topState->statusBarExt->addStatusBarItem(icon, 0, false);
        icon->setToolTip(zi18n("This web page contains coding errors."));
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            icon->setPixmap(OrvelGlobal::iconLoader()->loadIcon(QStringLiteral("script-error"), ZIconLoader::Small));
        connect(icon, QOverload<>::of(&ZUrlLabel::leftClickedUrl), top, &OrvelPart::launchJSErrorDialog);
        connect(icon, QOverload<>::of(&ZUrlLabel::rightClickedUrl), top, &OrvelPart::jsErrorDialogContextMenu);
        topState->scriptErrorIcon = icon;
    }
    if (!topState->scriptErrorDialog) {
        topState->scriptErrorDialog = new SarvErrorDlg(nullptr);
        topState->scriptErrorDialog->setURL(top->url().toDisplayString());
    }
    return topState->scriptErrorDialog;
}

void OrvelPart::launchJSErrorDialog()
{
    if (QWidget* dialog = jsErrorExtension()) {
        dialog->show();
        dialog->raise();
    }
}

void OrvelPart::jsErrorDialogContextMenu()
{
    QMenu menu;
    menu.addAction(zi18n("&Hide Errors"), this, &OrvelPart::removeJSErrorExtension);
    menu.addAction(zi18n("&Disable Error Reporting"), this, &OrvelPart::disableJSErrorExtension);
    menu.exec(QCursor::pos());
}

void OrvelPart::removeJSErrorExtension()
{
    PartInternals* topState = topPartOf(this)->d;
    if (ZUrlLabel* icon = topState->scriptErrorIcon) {
        if (topState->statusBarExt)
            topState->statusBarExt->removeStatusBarItem(icon);
        delete icon;
    }
    topState->scriptErrorIcon = nullptr;
    delete topState->scriptErrorDialog;
    topState->scriptErrorDialog = nullptr;
}

void OrvelPart::disableJSErrorExtension()
{
    removeJSErrorExtension();
    if (d->settingsCopy)
        d->settingsCopy->setJSErrorsEnabled(false);
    emit configurationChanged();
}

void OrvelPart::launchJSConfigDialog()
{
    QString error;
    if (ZToolInvocation::zamoinitExec(QStringLiteral("modrun5"), {QStringLiteral("orvel_java_js")}, &error) != 0)
        qCWarning(orvelLoggingCategory) << error;
}

void OrvelPart::submitFormAgain()
{
    disconnect(this, QOverload<>::of(&OrvelPart::completed), this, &OrvelPart::submitFormAgain);
    PartInternals::PendingSubmit* pending = d->pendingSubmit;
    if (d->documentImpl && !d->documentImpl->parsing() && pending) {
        // The record stays in place while it is sent, so a part that is busy again drops it.
        d->resubmitting = true;
        submitForm(
            pending->method, pending->url, pending->formData, pending->target, pending->contentType, pending->boundary);
        d->resubmitting = false;
    }
    if (d->pendingSubmit == pending) {
        delete pending;
        d->pendingSubmit = nullptr;
    }
}

void OrvelPart::slotDebugScript()
{
    if (ScriptProxy* proxy = jScript())
        proxy->showDebugger();
}
