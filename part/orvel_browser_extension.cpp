/*
 * Connects the host's edit actions, history and printing to the engine part. Cut, copy and paste
 * have three possible targets: an attached proxy extension comes first, then the focused line or
 * text edit, and for copy alone the page selection. The enabled state of the actions follows the
 * same sources, through clipboard and selection signals connected while an editable widget has the
 * focus, or through signals relayed from the proxy. Calls that need the engine do nothing when the
 * part is not an OrvelPart.
 */
#include "part/orvel_browser_extension.h"

#include "part/orvel_part.h"
#include "platform/rulo/zuri_filter.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTextEdit>

#include <cstring>

namespace {

QString withPlainSpaces(QString text)
{
    // Replaces the no-break space character U+00A0. In HTML this touches only the literal
    // character; an entity such as &nbsp; stays.
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// The kinds of editable widget whose selection and clipboard actions the extension follows.
bool isLineOrTextEdit(const QObject* widget)
{
    // Null gives false, so callers may pass a widget pointer that has been cleared.
    return widget && (widget->inherits("QLineEdit") || widget->inherits("QTextEdit"));
}

} // namespace

OrvelPartBrowserExtension::OrvelPartBrowserExtension(OrvelPart* part)
    : Vessa::BrowserExtension(part)
{
    setURLDropHandlingEnabled(true);
    // Nothing is focused yet, so all three start disabled until a widget, a proxy or the engine
    // changes them.
    enableAction("cut", false);
    enableAction("copy", false);
    enableAction("paste", false);
}

OrvelPartBrowserExtension::~OrvelPartBrowserExtension() = default;

OrvelPart* OrvelPartBrowserExtension::owner() const
{
    return qobject_cast<OrvelPart*>(part());
}

int OrvelPartBrowserExtension::xOffset()
{
    OrvelPart* engine = owner();
    return engine && engine->view() ? engine->view()->contentsX() : 0;
}

int OrvelPartBrowserExtension::yOffset()
{
    OrvelPart* engine = owner();
    return engine && engine->view() ? engine->view()->contentsY() : 0;
}

// The host's history reaches the part through its browser extension.
void OrvelPartBrowserExtension::saveState(QDataStream& stream)
{
    // Without an engine the stream is left untouched, and restoring likewise reads nothing from
    // it.
    if (OrvelPart* engine = owner())
        engine->saveState(stream);
}

void OrvelPartBrowserExtension::restoreState(QDataStream& stream)
{
    if (OrvelPart* engine = owner())
        engine->restoreState(stream);
}

void OrvelPartBrowserExtension::updateEditActions()
{
    QWidget* widget = m_editableWidget;
    if (!widget) {
        enableAction("cut", false);
        enableAction("copy", false);
        enableAction("paste", false);
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Paste depends on the clipboard holding text, whatever kind of widget has the focus.
    enableAction("paste", data && data->hasText());

    // Stays false for a widget that is neither a line edit nor a text edit, which disables cut and
    // copy for it.
    bool hasSelection = false;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        hasSelection = line->hasSelectedText();
    else if (auto* text = qobject_cast<QTextEdit*>(widget))
        hasSelection = text->textCursor().hasSelection();
    enableAction("copy", hasSelection);
    enableAction("cut", hasSelection);
}

void OrvelPartBrowserExtension::focusEditableWidget(QWidget* widget)
{
    // Stored before the update, because updateEditActions() reads the member and not the argument.
    m_editableWidget = widget;
    updateEditActions();

    if (!m_connected && m_editableWidget) {
        connect(QApplication::clipboard(), SIGNAL(dataChanged()), this, SLOT(updateEditActions()));
        // Both widget classes have a selectionChanged() signal without arguments, so one string
        // connection serves either; another widget would lack the signal.
        if (isLineOrTextEdit(m_editableWidget))
            connect(m_editableWidget, SIGNAL(selectionChanged()), this, SLOT(updateEditActions()));
        m_connected = true;
    }
    emit editableWidgetFocused();
}

void OrvelPartBrowserExtension::blurEditableWidget(QWidget* widget)
{
    Q_UNUSED(widget);
    // Kept because the member is cleared first while the disconnect below still needs the widget.
    // From here on copy() falls through to the page selection.
    QWidget* old = m_editableWidget;
    m_editableWidget = nullptr;

    enableAction("cut", false);
    enableAction("paste", false);
    // Copy is not switched off with the other two, since it can also act on a selection in the
    // page; the engine is asked to announce its selection instead.
    if (OrvelPart* engine = owner())
        engine->emitSelectionChanged();

    if (m_connected) {
        disconnect(QApplication::clipboard(), SIGNAL(dataChanged()), this, SLOT(updateEditActions()));
        if (isLineOrTextEdit(old))
            disconnect(old, SIGNAL(selectionChanged()), this, SLOT(updateEditActions()));
        m_connected = false;
    }
    emit editableWidgetBlurred();
}

void OrvelPartBrowserExtension::connectProxy(Vessa::BrowserExtension* proxy, bool on)
{
    // The focus signals are connected only for an extension of this class, tested by name. A proxy
    // of another class need not have them, and a string connection to a missing signal fails at
    // run time.
    const bool engineProxy = proxy->inherits("OrvelPartBrowserExtension");
    if (on) {
        connect(
            proxy, SIGNAL(enableAction(const char*, bool)), this, SLOT(extensionProxyActionEnabled(const char*, bool)));
        if (engineProxy) {
            connect(proxy, SIGNAL(editableWidgetFocused()), this, SLOT(extensionProxyEditableWidgetFocused()));
            connect(proxy, SIGNAL(editableWidgetBlurred()), this, SLOT(extensionProxyEditableWidgetBlurred()));
        }
        return;
    }
    // Mirrors the connections made above; one left out here would keep delivering signals from a
    // proxy that has been replaced.
    disconnect(
        proxy, SIGNAL(enableAction(const char*, bool)), this, SLOT(extensionProxyActionEnabled(const char*, bool)));
    if (engineProxy) {
        disconnect(proxy, SIGNAL(editableWidgetFocused()), this, SLOT(extensionProxyEditableWidgetFocused()));
        disconnect(proxy, SIGNAL(editableWidgetBlurred()), this, SLOT(extensionProxyEditableWidgetBlurred()));
    }
}

void OrvelPartBrowserExtension::attachProxyExtension(Vessa::BrowserExtension* proxy)
{
    // The old proxy is detached first, so that only one proxy at a time drives the actions.
    if (m_proxy)
        connectProxy(m_proxy, false);
    m_proxy = proxy;
    if (m_proxy) {
        connectProxy(m_proxy, true);
        // The signals report later changes only, so the current states are copied once by hand.
        enableAction("cut", m_proxy->isActionEnabled("cut"));
        enableAction("copy", m_proxy->isActionEnabled("copy"));
        enableAction("paste", m_proxy->isActionEnabled("paste"));
        return;
    }
    updateEditActions();
    enableAction("copy", false);
}

void OrvelPartBrowserExtension::extensionProxyActionEnabled(const char* name, bool enabled)
{
    // strcmp() must not be given null. Names other than the three edit actions are ignored, so a
    // proxy enabling "print" changes nothing here.
    if (!name)
        return;
    if (std::strcmp(name, "cut") == 0 || std::strcmp(name, "copy") == 0 || std::strcmp(name, "paste") == 0)
        enableAction(name, enabled);
}

void OrvelPartBrowserExtension::extensionProxyEditableWidgetFocused()
{
    emit editableWidgetFocused();
}

void OrvelPartBrowserExtension::extensionProxyEditableWidgetBlurred()
{
    emit editableWidgetBlurred();
}

void OrvelPartBrowserExtension::editAction(const char* name, const std::function<void(QLineEdit*)>& lineAction,
    const std::function<void(QTextEdit*)>& textAction, bool changesText)
{
    if (m_proxy) {
        // The proxy is called by slot name, so the name must match an invokable method without
        // arguments. The direct connection runs it before this call returns.
        QMetaObject::invokeMethod(m_proxy, name, Qt::DirectConnection);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(m_editableWidget)) {
        // A read-only widget refuses cut and paste but still allows copy, which passes false for
        // changesText.
        if (!changesText || !line->isReadOnly())
            lineAction(line);
    } else if (auto* text = qobject_cast<QTextEdit*>(m_editableWidget)) {
        if (!changesText || !text->isReadOnly())
            textAction(text);
    }
}

void OrvelPartBrowserExtension::cut()
{
    editAction("cut", &QLineEdit::cut, &QTextEdit::cut, true);
}

void OrvelPartBrowserExtension::paste()
{
    editAction("paste", &QLineEdit::paste, &QTextEdit::paste, true);
}

void OrvelPartBrowserExtension::copy()
{
    // The page selection is used only when neither a proxy nor a focused widget can take the
    // action.
    if (m_proxy || m_editableWidget) {
        editAction("copy", &QLineEdit::copy, &QTextEdit::copy, false);
        return;
    }
    OrvelPart* engine = owner();
    if (!engine)
        return;

    const QString text = withPlainSpaces(engine->selectedText());
    QClipboard* clipboard = QApplication::clipboard();
    // The engine's own write must not clear the page selection it copies. The connection is made
    // in the same (member-pointer) form everywhere: a disconnect in one form does not find a
    // connection made in the other, and the selection buffer's writer would then clear every
    // later selection.
    disconnect(clipboard, &QClipboard::selectionChanged, engine, &OrvelPart::slotClearSelection);
    const QString html = engine->selectedTextAsHTML();
    auto* data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(withPlainSpaces(html));
    // The clipboard takes ownership of the data, so it is not deleted here.
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // Restored only after the write, so later selection changes clear the page selection again;
    // the unique flag prevents a second connection.
    connect(clipboard, &QClipboard::selectionChanged, engine, &OrvelPart::slotClearSelection, Qt::UniqueConnection);
}

void OrvelPartBrowserExtension::searchProvider()
{
    // sender() is set only while a signal is being delivered, so a direct call returns here
    // without doing anything.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    QUrl url = action->data().toUrl();
    // An address with a host is opened as it is. Something like "gg:word" parses with a scheme but
    // no host, so its text goes through the web shortcut filter, which may supply the real
    // address.
    if (url.host().isEmpty()) {
        ZUriFilterData data(action->data().toString());
        if (ZUriFilter::self()->filterSearchUri(data, ZUriFilter::WebShortcutFilter))
            url = data.uri();
    }
    Vessa::BrowserArguments browserArguments;
    // The frame name "_blank" asks for a new window or tab in place of the current page.
    browserArguments.setFrameName(QStringLiteral("_blank"));
    emit openUrlRequest(url, Vessa::OpenUrlArguments(), browserArguments);
}

void OrvelPartBrowserExtension::reparseConfiguration()
{
    if (OrvelPart* engine = owner())
        engine->reparseConfiguration();
}

void OrvelPartBrowserExtension::print()
{
    OrvelPart* engine = owner();
    if (engine && engine->view())
        engine->view()->print(false);
}

void OrvelPartBrowserExtension::disableScrolling()
{
    OrvelPart* engine = owner();
    // The setting goes straight to the existing view and is not remembered, so a call made before
    // there is a view has no effect.
    if (!engine || !engine->view())
        return;
    engine->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    engine->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
