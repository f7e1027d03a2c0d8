#ifndef ORVEL_PART_ORVEL_BROWSER_EXTENSION_H
#define ORVEL_PART_ORVEL_BROWSER_EXTENSION_H

#include "core/orvel_export.h"
#include "platform/vessa/browser_extension.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class OrvelPart;
class QDataStream;
class QLineEdit;
class QTextEdit;

// The component's face for a browser host: the clipboard actions, printing, the scroll position
// and history state of the page, and search providers. The clipboard actions follow the form
// widget that has the keyboard focus, or, while a child frame is active, that frame's browser
// extension, to which they are forwarded.
class ORVEL_EXPORT OrvelPartBrowserExtension : public Vessa::BrowserExtension {
    Q_OBJECT
public:
    explicit OrvelPartBrowserExtension(OrvelPart* part = nullptr);
    ~OrvelPartBrowserExtension() override;

    int xOffset() override;
    int yOffset() override;
    // The host's history state of the page, written and read by the part.
    void saveState(QDataStream& stream) override;
    void restoreState(QDataStream& stream) override;

    // Called by a form control when its widget gains or loses the keyboard focus. The widget
    // given to blur is not used: the stored one is. Virtual so that tests can watch them.
    virtual void focusEditableWidget(QWidget* widget);
    virtual void blurEditableWidget(QWidget* widget);
    // Called by the part when its active child frame changes, with that frame's extension or
    // null: the clipboard actions then follow it.
    void attachProxyExtension(Vessa::BrowserExtension* proxy);

    QWidget* editableWidget() const { return m_editableWidget; }
    Vessa::BrowserExtension* proxyExtension() const { return m_proxy; }

Q_SIGNALS:
    void editableWidgetFocused();
    void editableWidgetBlurred();

public Q_SLOTS:
    virtual void cut();
    virtual void copy();
    virtual void paste();
    void searchProvider();
    void reparseConfiguration();
    virtual void print();
    void disableScrolling();
    void updateEditActions();
    void extensionProxyActionEnabled(const char* name, bool enabled);
    void extensionProxyEditableWidgetFocused();
    void extensionProxyEditableWidgetBlurred();

private:
    OrvelPart* owner() const;
    void connectProxy(Vessa::BrowserExtension* proxy, bool connect);
    // Forwards a clipboard action to the proxy, else runs it on the focused line or text edit;
    // an action that changes the text leaves a read-only widget alone.
    void editAction(const char* name, const std::function<void(QLineEdit*)>& lineAction,
        const std::function<void(QTextEdit*)>& textAction, bool changesText);

    QPointer<QWidget> m_editableWidget;
    QPointer<Vessa::BrowserExtension> m_proxy;
    bool m_connected = false;
};

#endif
