#ifndef ORVEL_PART_ORVEL_PART_EXTENSIONS_H
#define ORVEL_PART_ORVEL_PART_EXTENSIONS_H

// The extensions a part makes when it is set up (its bus adaptor is in orvel_part_iface.h; its
// scriptable extension is the host scripting bridge's, bindings/scriptable_bridge.h).

#include "platform/vessa/browser_host_extension.h"
#include "platform/vessa/html_extension.h"
#include "platform/vessa/text_extension.h"

class OrvelPart;

// How a browser host reaches the part's frames: their names and parts, the part that holds a
// named frame, and opening a URL in one.
class OrvelPartBrowserHostExtension : public Vessa::BrowserHostExtension {
    Q_OBJECT
public:
    explicit OrvelPartBrowserHostExtension(OrvelPart* part);
    ~OrvelPartBrowserHostExtension() override;

    QStringList frameNames() const override;
    const QList<Vessa::ReadOnlyPart*> frames() const override;
    // The host's search: the caller is not tested for access to this part, only for whether it
    // may navigate the frame found.
    Vessa::BrowserHostExtension* findFrameParent(Vessa::ReadOnlyPart* callingPart, const QString& frame) override;
    bool openUrlInFrame(const QUrl& url, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments) override;

private:
    OrvelPart* m_part;
};

// The page as text for a host: the selection and the whole body, as plain text or HTML.
class OrvelTextExtension : public Vessa::TextExtension {
    Q_OBJECT
public:
    explicit OrvelTextExtension(OrvelPart* part);
    ~OrvelTextExtension() override;

    bool hasSelection() const override;
    QString selectedText(Format format) const override;
    QString completeText(Format format) const override;

private:
    OrvelPart* part() const;
};

// The page's HTML face for a host: its base URL, selector queries over the document or the
// selection, and a fixed set of the part's settings.
class OrvelHtmlExtension : public Vessa::HtmlExtension,
                           public Vessa::SelectorInterface,
                           public Vessa::HtmlSettingsInterface {
    Q_OBJECT
    Q_INTERFACES(Vessa::SelectorInterface Vessa::HtmlSettingsInterface)
public:
    explicit OrvelHtmlExtension(OrvelPart* part);
    ~OrvelHtmlExtension() override;

    QUrl baseUrl() const override;
    bool hasSelection() const override;

    QueryMethods supportedQueryMethods() const override;
    // A query with a syntax error gives an empty answer over the whole document; over the
    // selection it throws the fragment's DOM::DOMException.
    Element querySelector(const QString& query, QueryMethod method) const override;
    QList<Element> querySelectorAll(const QString& query, QueryMethod method) const override;

    QVariant htmlSettingsProperty(HtmlSettingsType type) const override;
    bool setHtmlSettingsProperty(HtmlSettingsType type, const QVariant& value) override;

private:
    OrvelPart* part() const;
};

#endif
