#pragma once

#include <QByteArray>

namespace orvel {

// The encoding that the byte statistics of the language group `scriptHint` (the text decoder's script
// hints) suggest for a document start of at least 20 bytes; an empty name when the rule cannot decide
// or the group has no rule.
QByteArray guessEncodingForScript(int scriptHint, const char* bytes, int length);

} // namespace orvel
