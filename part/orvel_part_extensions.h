#ifndef ORVEL_PART_ORVEL_PART_EXTENSIONS_H
#define ORVEL_PART_ORVEL_PART_EXTENSIONS_H

// The extensions a part makes when it is set up.
// FIXME: what the host reaches through them (frames for the host, text and HTML queries, the
// scripting bridge) lands with the view and the window bindings.

#include "platform/vessa/browser_host_extension.h"
#include "platform/vessa/html_extension.h"
#include "platform/vessa/scriptable_extension.h"
#include "platform/vessa/text_extension.h"

class OrvelPart;

class OrvelPartBrowserHostExtension : public Vessa::BrowserHostExtension {
    Q_OBJECT
public:
    explicit OrvelPartBrowserHostExtension(OrvelPart* part);
    ~OrvelPartBrowserHostExtension() override;
};

class OrvelTextExtension : public Vessa::TextExtension {
    Q_OBJECT
public:
    explicit OrvelTextExtension(OrvelPart* part);
    ~OrvelTextExtension() override;
};

class OrvelHtmlExtension : public Vessa::HtmlExtension {
    Q_OBJECT
public:
    explicit OrvelHtmlExtension(OrvelPart* part);
    ~OrvelHtmlExtension() override;
    QUrl baseUrl() const override;

private:
    OrvelPart* m_part;
};

namespace Sarv {

class OrvelPartScriptable : public Vessa::ScriptableExtension {
    Q_OBJECT
public:
    explicit OrvelPartScriptable(OrvelPart* part);
    ~OrvelPartScriptable() override;
};

} // namespace Sarv

#endif
