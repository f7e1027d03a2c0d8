#ifndef ORVEL_PARSER_TOKEN_HANDLER_H
#define ORVEL_PARSER_TOKEN_HANDLER_H

#include "parser/parser_token.h"

namespace DOM {
class NameBudget;
class NodeImpl;
}

namespace orvel {

// What the HTML tokenizer needs of the tree builder it feeds: the token and doctype operations
// and the few pieces of its state that steer white space and script handling.
class TokenHandler {
public:
    virtual ~TokenHandler() = default;

    // The token is reset by the caller right after the call; keep references to keep parts of it.
    virtual void handleToken(ParserToken* token) = 0;
    virtual void handleDoctype(DoctypeRecord* doctype) = 0;
    // The data has ended: what the tree builder still holds back goes into the tree.
    virtual void endOfData() { }

    virtual bool inBody() const = 0;
    virtual bool inlineSeen() const = 0;
    virtual bool inSelect() const = 0;
    // Token id of the end tag that everything is skipped up to; 0 when not skipping.
    virtual int skipUntil() const = 0;
    // The current node when it is a script element, else null.
    virtual DOM::NodeImpl* currentScriptElement() const = 0;
    // Whether the script element accepts its script type (and language).
    virtual bool acceptsScriptType(DOM::NodeImpl* scriptElement) const = 0;
    // What new names the tokens bring in are charged to; null charges nothing.
    virtual DOM::NameBudget* nameBudget() const { return nullptr; }
};

} // namespace orvel

#endif
