#include "css/css_parser_hook.h"

namespace DOM {

namespace {
CSSParserHook* installedHook = nullptr;
}

CSSParserHook* cssParserHook()
{
    return installedHook;
}

void setCSSParserHook(CSSParserHook* hook)
{
    installedHook = hook;
}

} // namespace DOM
