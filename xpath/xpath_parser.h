#ifndef ORVEL_XPATH_XPATH_PARSER_H
#define ORVEL_XPATH_XPATH_PARSER_H

#include "core/dom_string.h"
#include "xpath/xpath_lexer.h"

namespace orvel {
namespace XPath {

class Expression;

// The state of one parse; each parse has its own, so a namespace resolver that compiles XPath in
// the middle of a parse gets a parse of its own.
struct ParseContext {
    Lexer lexer;
    Expression* parsedExpression = nullptr;
    int errorCode = 0;
};

// Parses expression text into a tree; null, with the code (4051 or 14) stored in errorCode, when
// the text is not an expression. The resolver of the innermost evaluation state answers prefixes.
Expression* parseExpressionText(const DOM::DOMString& text, int& errorCode);

// Writes "error: <message>" to standard error and marks the parse as failed.
void reportSyntaxError(ParseContext* context, const char* message);

} // namespace XPath
} // namespace orvel

// The parser's trace switch (0, off, unless a developer turns it on).
extern int xpathyydebug;

#endif
