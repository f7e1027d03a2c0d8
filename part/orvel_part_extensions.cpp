#include "part/orvel_part_extensions.h"

#include "part/orvel_part.h"

OrvelPartBrowserHostExtension::OrvelPartBrowserHostExtension(OrvelPart* part)
    : Vessa::BrowserHostExtension(part)
{
}

OrvelPartBrowserHostExtension::~OrvelPartBrowserHostExtension() = default;

OrvelTextExtension::OrvelTextExtension(OrvelPart* part)
    : Vessa::TextExtension(part)
{
}

OrvelTextExtension::~OrvelTextExtension() = default;

OrvelHtmlExtension::OrvelHtmlExtension(OrvelPart* part)
    : Vessa::HtmlExtension(part)
    , m_part(part)
{
}

OrvelHtmlExtension::~OrvelHtmlExtension() = default;

QUrl OrvelHtmlExtension::baseUrl() const
{
    return m_part->baseURL();
}

namespace Sarv {

OrvelPartScriptable::OrvelPartScriptable(OrvelPart* part)
    : Vessa::ScriptableExtension(part)
{
}

OrvelPartScriptable::~OrvelPartScriptable() = default;

} // namespace Sarv
