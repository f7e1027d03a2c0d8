#ifndef ORVEL_PLATFORM_ZCOREADDONS_ZSHELL_H
#define ORVEL_PLATFORM_ZCOREADDONS_ZSHELL_H

#include <QString>

namespace ZShell {

// The argument quoted for a POSIX shell so that the shell reads it back as exactly one word:
// single quotes around it, each single quote inside written as '\''. An empty argument gives ''.
// Programs started by this system get argument vectors and never go through a shell; this is
// for texts shown to the user or written to desktop files.
QString quoteArg(const QString& argument);

} // namespace ZShell

#endif
