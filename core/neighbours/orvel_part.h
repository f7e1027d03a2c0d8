#ifndef ORVEL_CORE_NEIGHBOURS_ORVEL_PART_H
#define ORVEL_CORE_NEIGHBOURS_ORVEL_PART_H

// What the document model calls on the component and its script proxy. The component and
// script subsystems own these classes; until they land this is the whole of them.

#include "platform/vessa/browser_extension.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class QKeyEvent;
class QByteArray;
class OrvelView;
class QWidget;
class OrvelPartBrowserExtension;

namespace Purso {
class Wallet;
} // namespace Purso

namespace DOM {
class DocumentImpl;
class Event;
class EventListener;
class DocumentImpl;
class ElementImpl;
class HTMLPartContainerElementImpl;
class NodeImpl;
class HTMLFormElementImpl;
} // namespace DOM

class ScriptProxy {
public:
    virtual ~ScriptProxy() = default;
    // Drops the script wrapper of a temporary event once its dispatch is over.
    virtual void finishedWithEvent(const DOM::Event& event) = 0;
    // Runs script text; a null node makes the window the this-object. The completion, when
    // asked for, is written to completion. Errors are reported by the script environment.
    virtual QVariant evaluate(
        const QString& fileName, int baseLine, const QString& code, DOM::NodeImpl* node, QVariant* completion = nullptr)
    {
        Q_UNUSED(fileName);
        Q_UNUSED(baseLine);
        Q_UNUSED(code);
        Q_UNUSED(node);
        Q_UNUSED(completion);
        return QVariant();
    }
};

class OrvelPart {
public:
    virtual ~OrvelPart() = default;
    virtual ScriptProxy* jScript() = 0;
    // Whether scripting is switched on for this component. Off by default: a component that
    // does not say keeps noscript content.
    virtual bool jScriptEnabled() const { return false; }
    // The frame, inline frame or object element that shows this component's document in its
    // parent page, or null.
    virtual DOM::NodeImpl* ownerFrameElement() const = 0;
    // A listener compiled lazily from the code of an event-handler attribute.
    virtual DOM::EventListener* createHTMLEventListener(
        const QString& code, const QString& name, DOM::NodeImpl* node, bool svg)
        = 0;

    // Document input and header equivalents. Defaults stand for a component that allows no
    // meta refresh and has nothing to do on the other calls.
    virtual bool metaRefreshEnabled() const { return false; }
    // The target is passed on as the page gave it; the component checks it before it goes
    // there (no remote page may redirect to a local file, javascript: is refused).
    virtual void scheduleRedirection(int delaySeconds, const QString& url, bool lockHistory)
    {
        Q_UNUSED(delaySeconds);
        Q_UNUSED(url);
        Q_UNUSED(lockHistory);
    }
    virtual QUrl url() const { return QUrl(); }
    virtual void resetFromScript() { }
    virtual void checkEmitLoadEvent() { }
    // Caret browsing: the caret may stand in content that is not editable.
    virtual bool isCaretMode() const { return false; }

    // What resource loading asks of the component. The defaults restrict nothing: any scheme may
    // be referenced, local images follow the ordinary checks, and there is no top-level page
    // or widget.
    virtual bool onlyLocalReferences() const { return false; }
    virtual bool forcePermitLocalImages() const { return false; }
    virtual QUrl toplevelURL() const { return QUrl(); }
    virtual QWidget* widget() const { return nullptr; }

    // What the document's style, focus and history services ask of the component.
    // The document the component shows, or null.
    virtual DOM::DocumentImpl* document() const { return nullptr; }
    // The component that shows this one as a frame, or null for a top-level page.
    virtual OrvelPart* parentPart() const { return nullptr; }
    // Font scale in percent.
    virtual int fontScaleFactor() const { return 100; }
    // The style-sheet set the user chose (from the style menu); the document clears it when
    // the page has no such set.
    virtual QString selectedStyleSheetSet() const { return m_selectedStyleSheetSet; }
    virtual void setSelectedStyleSheetSet(const QString& name) { m_selectedStyleSheetSet = name; }
    // Design mode: the whole document is editable.
    virtual void setEditable(bool editable) { m_editable = editable; }
    virtual bool isEditable() const { return m_editable; }
    virtual void setWindowCaption(const QString& caption) { Q_UNUSED(caption); }
    // The editor acts on a key press in editable content; true when it did.
    virtual bool editorHandleKeyEvent(QKeyEvent* event)
    {
        Q_UNUSED(event);
        return false;
    }
    // The component's selection when it is a range: its start and end as node and offset in
    // the rendered text. False for a caret or no selection.
    virtual bool selectionRange(
        DOM::NodeImpl*& startNode, long& startOffset, DOM::NodeImpl*& endNode, long& endOffset) const
    {
        Q_UNUSED(startNode);
        Q_UNUSED(startOffset);
        Q_UNUSED(endNode);
        Q_UNUSED(endOffset);
        return false;
    }

    // What the HTML document and its elements ask of the component. The defaults stand for a
    // top-level component that knows no referrer, date or encoding, has no redirection armed and
    // no host to show a page icon.
    virtual QString pageReferrer() const { return QString(); }
    virtual QString lastModified() const { return QString(); }
    virtual QString encoding() const { return QString(); }
    // The target and delay of the redirection scheduleRedirection armed; an empty URL when none is.
    virtual QString scheduledRedirectionURL() const { return QString(); }
    virtual int scheduledRedirectionDelay() const { return 0; }
    // Passes the page icon of a top-level page to the host through the browser extension.
    virtual void setPageIconUrl(const QUrl& url) { Q_UNUSED(url); }

private:
    QString m_selectedStyleSheetSet;
    bool m_editable = false;

public:
    // What forms ask of the component. The defaults stand for a component that submits nothing,
    // has no browser extension and no password store: the form's request goes nowhere.
    // method is "get" or "post"; for a get request the content type and boundary are null.
    virtual void submitForm(const QString& method, const QString& url, const QByteArray& formData,
        const QString& target, const QString& contentType, const QString& boundary)
    {
        Q_UNUSED(method);
        Q_UNUSED(url);
        Q_UNUSED(formData);
        Q_UNUSED(target);
        Q_UNUSED(contentType);
        Q_UNUSED(boundary);
    }
    // Forgets a form that waits for the password store to open.
    virtual void dequeueWallet(DOM::HTMLFormElementImpl* form) { Q_UNUSED(form); }
    virtual OrvelPartBrowserExtension* browserExtension() const { return nullptr; }

    // The password store of form logins. The component opens the network store, fills the forms
    // that asked for it and asks the user before it stores a login; by default it has no store.
    // The opened store, or null.
    virtual Purso::Wallet* wallet() const { return nullptr; }
    // Opens the store for the form (at once when it is open) and then fills the form from it.
    virtual void openWallet(DOM::HTMLFormElementImpl* form) { Q_UNUSED(form); }
    // Remembers a form key used on the page, for the store's menu.
    virtual void addWalletFormKey(const QString& key) { Q_UNUSED(key); }
    // Asks the user whether to store the login data under the form key, and stores it when accepted.
    virtual void saveLoginInformation(const QString& host, const QString& key, const QMap<QString, QString>& data)
    {
        Q_UNUSED(host);
        Q_UNUSED(key);
        Q_UNUSED(data);
    }

    // What links, frames and embedded objects ask of the component. The defaults stand for a
    // component that follows no link, loads no child and has no browser host.
    virtual DOM::DocumentImpl* xmlDocImpl() const { return nullptr; }
    virtual void openUrl(const QUrl& url) { Q_UNUSED(url); }
    virtual bool dnsPrefetch() const { return false; }
    virtual void mayPrefetchHostname(const QString& hostName) { Q_UNUSED(hostName); }
    virtual void urlSelected(const QString& url, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
        const QString& target, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments)
    {
        Q_UNUSED(url);
        Q_UNUSED(button);
        Q_UNUSED(modifiers);
        Q_UNUSED(target);
        Q_UNUSED(arguments);
        Q_UNUSED(browserArguments);
    }
    virtual bool javaEnabled() const { return false; }
    // Finds or makes the child-frame record of the element and requests the URL for it; the
    // element gets the child's widget later through setChildWidget.
    virtual void loadFrameElement(DOM::HTMLPartContainerElementImpl* element, const QString& url,
        const QString& frameName, const QStringList& parameters, bool isIFrame)
    {
        Q_UNUSED(element);
        Q_UNUSED(url);
        Q_UNUSED(frameName);
        Q_UNUSED(parameters);
        Q_UNUSED(isIFrame);
    }
    // Adds a child-object record for the element and requests the URL; false when no request
    // started.
    virtual bool loadObjectElement(DOM::HTMLPartContainerElementImpl* element, const QString& url,
        const QString& mimeType, const QStringList& parameters)
    {
        Q_UNUSED(element);
        Q_UNUSED(url);
        Q_UNUSED(mimeType);
        Q_UNUSED(parameters);
        return false;
    }
    // The engine component shown under a frame name anywhere in the frame tree, or null.
    virtual OrvelPart* findFrame(const QString& name)
    {
        Q_UNUSED(name);
        return nullptr;
    }
    // A frame name that no frame has.
    virtual QString requestFrameName() { return QString(); }
    // The child-frame record that belongs to the element takes the name.
    virtual void renameChildFrame(DOM::HTMLPartContainerElementImpl* element, const QString& name)
    {
        Q_UNUSED(element);
        Q_UNUSED(name);
    }
    // Kept by the top-level component: whether the plug-in download question was asked for a type.
    virtual bool pluginPageQuestionAsked(const QString& mimeType) const
    {
        Q_UNUSED(mimeType);
        return false;
    }
    virtual void setPluginPageQuestionAsked(const QString& mimeType) { Q_UNUSED(mimeType); }
    // The engine view that the widget is, or null: how a frame tells a hosted engine view from a
    // plug-in's widget while the view is not a widget class of its own here.
    virtual OrvelView* engineViewOfWidget(QWidget* widget) const
    {
        Q_UNUSED(widget);
        return nullptr;
    }
};

// The component's browser extension: which editable widget has focus, as form controls tell it, and the
// browser requests of its base (new windows for plug-in pages).
class OrvelPartBrowserExtension : public Vessa::BrowserExtension {
public:
    ~OrvelPartBrowserExtension() override = default;
    virtual void setEditableWidget(QWidget* widget) { Q_UNUSED(widget); }
    virtual void clearEditableWidget() { }
};

#endif
