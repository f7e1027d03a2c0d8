/*
 * Holds the one shared parser hook; hookChosen tells a hook deliberately set to null from one not
 * yet chosen.
 */
#include "css/css_parser_hook.h"

namespace DOM {

namespace {
CSSParserHook* installedHook = nullptr;
bool hookChosen = false;
} // namespace

CSSParserHook* cssParserHook()
{
    if (!hookChosen) {
        hookChosen = true;
        installedHook = grammarParserHook();
    }
    return installedHook;
}

void setCSSParserHook(CSSParserHook* hook)
{
    hookChosen = true;
    installedHook = hook;
}

} // namespace DOM
