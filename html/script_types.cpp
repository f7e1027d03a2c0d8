/*
 * Decides whether a script element holds script to run by looking its type and language up in two
 * fixed lists. A type that is not empty settles the matter, and the language is asked only without
 * one.
 */
#include "html/script_types.h"

#include <array>

namespace DOM {

namespace {

// Entries must be in lower case, because the text compared with them has been lowered.
const std::array<const char*, 14> acceptedTypes
    = {"text/javascript", "text/javascript1.0", "text/javascript1.1", "text/javascript1.2", "text/javascript1.3",
        "text/javascript1.4", "text/javascript1.5", "text/jscript", "text/ecmascript", "text/livescript",
        "application/x-javascript", "application/x-ecmascript", "application/javascript", "application/ecmascript"};

const std::array<const char*, 10> acceptedLanguages = {"javascript", "javascript1.0", "javascript1.1", "javascript1.2",
    "javascript1.3", "javascript1.4", "javascript1.5", "ecmascript", "livescript", "jscript"};

// Compares whole texts, so a type with a parameter after it, such as "text/javascript;
// charset=utf-8", is not found.
template <std::size_t N> bool isOneOf(const QString& text, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        if (text == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

bool acceptsScriptType(const QString& typeText, const QString& languageText)
{
    // Emptiness is judged before trimming, so a type of only white space is refused without asking the language.
    const QString type = typeText.toLower();
    if (!type.isEmpty())
        return isOneOf(type.trimmed(), acceptedTypes);
    const QString language = languageText.toLower();
    // The language is compared untrimmed, unlike the type.
    if (!language.isEmpty())
        return isOneOf(language, acceptedLanguages);
    return true;
}

} // namespace DOM
